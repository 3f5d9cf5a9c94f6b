prompt login.sql runs second
