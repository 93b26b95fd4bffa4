# protocol client tests
