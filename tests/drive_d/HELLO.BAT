@ECHO OFF
ECHO from drive D
