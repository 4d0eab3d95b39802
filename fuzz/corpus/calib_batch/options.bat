REM VTDRVR 7210 -I66
ECHO VTDRVR here
vtdrvr	7210,1,9600 -i65 -s- -C1,2,3,4,5,6 -X ; the driver
C:\TOUCH\VTDRVR 730 -I62
