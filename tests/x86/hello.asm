; HELLO.COM: a .COM that prints through INT 21h 09h and 40h, shows its
; command tail and the program path DOS put after its environment, and
; ends with a plain RET (to INT 20h at PSP:0000).
        org 100h
%include "dos.mac"

        print greeting

        mov ah, 40h             ; write to standard output
        mov bx, 1
        mov cx, handle_len
        mov dx, handle_msg
        int 21h
        jc failed
        cmp ax, handle_len
        jne failed

        print tail_is
        mov ah, 40h             ; the tail from PSP:0081h, its length at 80h
        mov bx, 1
        mov cl, [80h]
        xor ch, ch
        mov dx, 81h
        int 21h
        print close_quote

        ; The environment: strings up to the double NUL, then the word 1
        ; and the program's full path.
        print path_is
        mov es, [2Ch]
        xor di, di
        xor al, al
        mov cx, 8000h
.skip:  repne scasb             ; the end of one string
        cmp byte [es:di], 0
        jne .skip
        add di, 3               ; the second NUL and the count word
        push ds
        push es
        pop ds
        mov si, di
.char:  lodsb
        test al, al
        jz .done
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .char
.done:  pop ds
        call newline
        ret                     ; to PSP:0000, INT 20h

failed: print broken
        exit 1

greeting:    db 'Hello through 09h', 13, 10, '$'
handle_msg:  db 'Hello through 40h', 13, 10
handle_len   equ $ - handle_msg
tail_is:     db 'Tail: [$'
close_quote: db ']', 13, 10, '$'
path_is:     db 'Path: $'
broken:      db 'Write to handle 1 failed', 13, 10, '$'

%include "dos.inc"
