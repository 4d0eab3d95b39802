; BREAKMCB.COM: a program that overwrites its own memory control block
; (the paragraph before its PSP) and ends. DOS's memory chain is broken
; from then on: every allocation, and so every EXEC, fails with error 7.
        org 100h
%include "dos.mac"

        mov ax, cs
        dec ax
        mov es, ax
        mov byte [es:0], 'X'            ; neither 'M' nor 'Z'
        print done
        exit 0

done:   db 'Memory control block overwritten', 13, 10, '$'
