prompt WRONG: the inner2 of the working directory
