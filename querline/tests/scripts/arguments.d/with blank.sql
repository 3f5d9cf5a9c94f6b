prompt a name with a blank
