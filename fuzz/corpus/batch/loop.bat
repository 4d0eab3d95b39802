:again
GOTO again
