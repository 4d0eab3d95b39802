@CALL %0
@ECHO never
