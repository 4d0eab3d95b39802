; ROMWIPE.COM: stores zeros over the video ROM (C000:0000-7FFF) and the
; BIOS (F000:1000-FFFF) with REP STOSB, as a stray program might, then reads
; back what programs use there: the video ROM's signature, the BIOS's
; configuration table (INT 15h C0h) and the 8x8 font (INT 10h 1130h). ROM
; ignores the writes, so all of it is still there: exit code 0, else 1-3.
        org 100h
%include "dos.mac"

        cld
        xor al, al
        mov bx, 0C000h
        mov es, bx
        xor di, di
        mov cx, 8000h
        rep stosb
        mov bx, 0F000h
        mov es, bx
        mov di, 1000h
        mov cx, 0F000h
        rep stosb

        mov bx, 0C000h
        mov es, bx
        cmp word [es:0], 0AA55h
        jne .video
        mov ah, 0C0h
        int 15h
        jc .bios
        cmp word [es:bx], 8
        jne .bios
        mov ax, 1130h
        mov bh, 3
        int 10h
        mov ax, [es:bp + 'A' * 8]       ; the first rows of 'A'
        test ax, ax
        jz .font
        print intact
        exit 0
.video: exit 1
.bios:  exit 2
.font:  exit 3

intact: db 'The ROM is intact', 13, 10, '$'
