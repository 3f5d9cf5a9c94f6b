prompt inner2 beside outer
