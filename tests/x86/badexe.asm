; BADEXE.EXE: an MZ header whose relocation table lies past the end of
; the file: EXEC refuses it with error 0Bh (invalid format).
        db 'MZ'
        dw 64, 1                        ; 64 bytes in all
        dw 1                            ; one relocation...
        dw 2                            ; header paragraphs
        dw 0, 0FFFFh, 0, 100h, 0, 0, 0
        dw 200h                         ; ...whose table is not in the file
        dw 0
        times 64 - ($ - $$) db 0
