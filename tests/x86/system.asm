; SYSTEM.COM: what a C library's system() does. It finds the command
; interpreter in its environment (COMSPEC), gives back the memory it does
; not need, starts COMSPEC through INT 21h 4Bh with the tail "/C" and its
; own command tail, reads the interpreter's exit code with 4Dh, prints it,
; and ends with it.
        org 100h
%include "dos.mac"

        shrink_to stack_top
        jc .failed

        ; COMSPEC=... among the environment's strings.
        mov es, [2Ch]
        xor di, di
.string:
        cmp byte [es:di], 0
        je .no_comspec          ; the double NUL: no COMSPEC
        mov si, comspec_name
        mov cx, comspec_len
        push di
        repe cmpsb
        pop ax
        je .found
        mov di, ax              ; on to the next string
        xor al, al
        mov cx, 8000h
        repne scasb
        jmp .string
.found: mov si, di               ; ES:DI: the interpreter's path, after the name
        push ds
        push es
        pop ds
        pop es
        mov di, path            ; copied into ours (ES = our segment now)
.copy:  lodsb
        stosb
        test al, al
        jnz .copy
        push es
        pop ds

        ; The tail: " /C" and our own tail after it.
        mov si, 81h
        mov di, tail + 4
        xor cx, cx
        mov cl, [80h]
        rep movsb
        mov byte [di], 13
        mov al, [80h]
        add al, 3
        mov [tail], al

        mov [params + 4], cs
        mov ax, cs
        mov es, ax
        mov bx, params
        mov dx, path
        mov ax, 4B00h
        int 21h
        jc .failed
        mov ah, 4Dh
        int 21h
        push ax
        print returned
        pop ax
        push ax
        xor ah, ah
        call print_dec
        call newline
        pop ax
        mov ah, 4Ch
        int 21h

.no_comspec:
        print no_comspec
        exit 255
.failed:
        print failed
        exit 255

comspec_name: db 'COMSPEC='
comspec_len   equ $ - comspec_name
returned:     db 'COMSPEC /C returned $'
no_comspec:   db 'No COMSPEC in the environment', 13, 10, '$'
failed:       db 'EXEC of COMSPEC failed', 13, 10, '$'
params:       dw 0                      ; the parent's environment
              dw tail, 0                ; command tail
              dd 0, 0                   ; FCBs
tail:         db 0, ' /C'
              times 130 db 0
path:         times 80 db 0

%include "dos.inc"
        align 2
        times 256 db 0
stack_top:
