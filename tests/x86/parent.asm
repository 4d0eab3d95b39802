; PARENT.COM: starts another program through INT 21h 4Bh from x86 code.
; It gives back the memory it does not need (4Ah), runs HELLO.COM from
; its own directory with a command tail, then FAREXE.EXE, and prints
; each exit code (4Dh).
        org 100h
%include "dos.mac"

        shrink_to stack_top
        jc .fail

        mov dx, hello_name
        mov word [params + 2], hello_tail
        call run
        jc .fail
        mov dx, exe_name
        mov word [params + 2], empty_tail
        call run
        jc .fail
        print back
        exit 0
.fail:  push ax
        print exec_failed
        pop ax
        call print_dec
        call newline
        exit 1

; run: EXEC the program named at DX; prints its exit code. CF and AX as
; EXEC returned them.
run:    mov [params + 4], cs
        mov ax, cs
        mov es, ax
        mov bx, params
        mov ax, 4B00h
        int 21h
        jc .done
        mov ah, 4Dh
        int 21h
        push ax
        print exit_code
        pop ax
        xor ah, ah
        call print_dec
        call newline
        clc
.done:  ret

hello_name:  db 'HELLO.COM', 0
exe_name:    db 'FAREXE.EXE', 0
hello_tail:  db 9, ' from x86', 13
empty_tail:  db 0, 13
params:      dw 0                       ; the parent's environment
             dw 0, 0                    ; command tail
             dd 0, 0                    ; FCBs
exit_code:   db 'Child ended with exit code $'
back:        db 'Parent back', 13, 10, '$'
exec_failed: db 'EXEC failed: error $'

%include "dos.inc"
        align 2
        times 256 db 0
stack_top:
