# protocol client sources
