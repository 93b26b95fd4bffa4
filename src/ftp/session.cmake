# connection lifecycle, dialogue log
