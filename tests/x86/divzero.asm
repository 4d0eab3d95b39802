; CATCHDE.COM: handles its own divide errors. Its INT 0 routine finds the
; faulting DIV at the return address, steps over its two bytes and counts;
; the program divides by zero and overflows a quotient, puts the vector back
; and ends with the count as its exit code.
        org 100h
%include "dos.mac"

        mov ax, 3500h
        int 21h
        mov [old0], bx
        mov [old0 + 2], es
        mov ax, 2500h
        mov dx, on_de
        int 21h

        xor cx, cx
        div cx                          ; by zero
        mov dx, 1
        xor ax, ax
        mov cx, 1
        div cx                          ; 10000h: the quotient overflows
        print survived

        push ds
        lds dx, [old0]
        mov ax, 2500h
        int 21h
        pop ds
        mov al, [caught]
        mov ah, 4Ch
        int 21h

on_de:  push bp
        mov bp, sp
        add word [bp + 2], 2            ; past DIV CX
        inc byte [cs:caught]
        pop bp
        iret

survived: db 'Divide errors handled by the program', 13, 10, '$'
old0:     dd 0
caught:   db 0
