prompt found along SQLPATH
