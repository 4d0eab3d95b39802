; UPCASE.COM: a filter. It copies standard input to standard output a
; byte at a time with the letters in upper case, as the text tools of the
; time do, and ends at the end of its input. It reads and writes through
; the handle functions (3Fh and 40h on handles 0 and 1), or with /C
; through the character functions (0Bh to ask whether input is left, 08h
; to read, 02h to write), which DOS serves from the same handles.
        org 100h
%include "dos.mac"

        mov si, 81h             ; /C anywhere in the tail
.tail:  lodsb
        cmp al, 13
        je handles
        cmp al, '/'
        jne .tail
        lodsb
        and al, 0DFh
        cmp al, 'C'
        je characters
        jmp .tail

handles:
        mov ah, 3Fh             ; one byte from handle 0
        xor bx, bx
        mov cx, 1
        mov dx, byte_buf
        int 21h
        jc .failed
        test ax, ax
        jz .done                ; the end of the input
        mov al, [byte_buf]
        call upper
        mov [byte_buf], al
        mov ah, 40h             ; one byte to handle 1
        mov bx, 1
        mov cx, 1
        mov dx, byte_buf
        int 21h
        jc .failed
        jmp handles
.done:  exit 0
.failed:
        exit 1

characters:
        mov ah, 0Bh             ; input left?
        int 21h
        test al, al
        jz .done
        mov ah, 08h             ; a byte, without echo
        int 21h
        call upper
        mov dl, al
        mov ah, 02h
        int 21h
        jmp characters
.done:  exit 0

; upper: AL in upper case when it is a letter.
upper:  cmp al, 'a'
        jb .keep
        cmp al, 'z'
        ja .keep
        sub al, 20h
.keep:  ret

byte_buf: db 0
