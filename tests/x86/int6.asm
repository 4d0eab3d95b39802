; CATCHUD.COM: handles its own invalid opcode. Its INT 6 routine finds the
; faulting instruction at the return address, steps over its two bytes
; and counts; the program goes on, puts the vector back and ends with
; the count as its exit code.
        org 100h
%include "dos.mac"

        mov ax, 3506h
        int 21h
        mov [old6], bx
        mov [old6 + 2], es
        mov ax, 2506h
        mov dx, on_ud
        int 21h

        db 0Fh, 0FFh                    ; invalid, twice
        db 0Fh, 0FFh
        print survived

        push ds
        lds dx, [old6]
        mov ax, 2506h
        int 21h
        pop ds
        mov al, [caught]
        mov ah, 4Ch
        int 21h

on_ud:  push bp
        mov bp, sp
        add word [bp + 2], 2            ; past 0Fh 0FFh
        inc byte [cs:caught]
        pop bp
        iret

survived: db 'Invalid opcodes handled by the program', 13, 10, '$'
old6:     dd 0
caught:   db 0
