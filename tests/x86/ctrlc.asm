; CTRLC.COM: writes to the console for ever, as a program busy with its
; output; DOS looks for Ctrl-C (and Ctrl-Break) before each character.
; The command tail chooses how it writes and what its INT 23h does:
;   (nothing)  02h, DOS's own INT 23h: the program ends
;   W          40h to handle 1, DOS's own INT 23h
;   I          09h, a handler that counts and IRETs: the call is made
;              again and the program goes on; after two it ends with 5
;   R          09h, a handler that RETFs with CF set: the program ends
        org 100h
%include "dos.mac"

        mov al, [82h]                   ; the tail's first letter
        and al, 0DFh
        mov [mode], al
        cmp al, 'I'
        je .own
        cmp al, 'R'
        jne .loop
.own:   mov dx, handler
        mov ax, 2523h
        int 21h

.loop:  cmp word [breaks], 2
        je .enough
        cmp byte [mode], 'W'
        je .handle
        cmp byte [mode], 0
        je .char
        mov dx, line
        mov ah, 09h
        int 21h
        jmp .loop
.char:  mov dl, '.'
        mov ah, 02h
        int 21h
        jmp .loop
.handle:
        mov ah, 40h
        mov bx, 1
        mov cx, 1
        mov dx, line
        int 21h
        jmp .loop
.enough:
        print handled
        exit 5

; INT 23h: I counts and goes on, R asks DOS to end the program.
handler:
        cmp byte [cs:mode], 'R'
        je .abort
        inc word [cs:breaks]
        iret
.abort: stc
        retf

mode:    db 0
breaks:  dw 0
line:    db '-$'
handled: db 13, 10, 'Handled 2 Ctrl-C', 13, 10, '$'

%include "dos.inc"
