						FUZZ.BAT																							%1																			ALL %0
@E			ALL %0
@ECHO@C		ì																																																			ALL %0
@E				ALL %0
@ECHO ’,24
g
