; CRITICAL.COM: critical errors as a program meets them. With its own
; INT 24h handler: creating a file on the read-only drive D: reaches the
; handler with a write on D:, the write-protect code and Fail and Retry
; allowed; Retry makes DOS try again, Fail gives the call its error and
; the extended error "fail on INT 24h"; opening a file on the empty
; diskette drive A: reaches it as not ready. With the tail "D" it has no
; handler: DOS asks the user, and the program ends with 7 if the call
; comes back.
        org 100h
%include "dos.mac"

        mov al, [82h]
        and al, 0DFh
        cmp al, 'D'
        je ask_the_user

        mov dx, handler
        mov ax, 2524h
        int 21h

        mov dx, on_d
        xor cx, cx
        mov ah, 3Ch
        int 21h
        expect_cf 1, t_create
        expect ax, 13h, t_create_error
        expect word [calls], 2, t_retried
        mov al, [seen_ah]
        and al, 39h                     ; write, Fail, Retry, Ignore
        expect al, 19h, t_ah
        expect byte [seen_al], 3, t_drive_d
        expect word [seen_di], 0, t_write_protect
        mov ah, 59h
        xor bx, bx
        int 21h
        expect ax, 53h, t_extended

        mov word [calls], 1             ; no retry this time
        mov dx, on_a
        mov ax, 3D00h
        int 21h
        expect_cf 1, t_open
        expect ax, 15h, t_open_error
        expect byte [seen_al], 0, t_drive_a
        expect word [seen_di], 2, t_not_ready
        jmp finish

; INT 24h: what DOS said, and Retry the first time, then Fail.
handler:
        mov [cs:seen_ah], ah
        mov [cs:seen_al], al
        mov [cs:seen_di], di
        inc word [cs:calls]
        mov al, 1
        cmp word [cs:calls], 1
        je .answer
        mov al, 3
.answer:
        iret

ask_the_user:
        mov dx, on_d
        xor cx, cx
        mov ah, 3Ch
        int 21h
        push ax
        print failed_with
        pop ax
        call print_dec
        call newline
        exit 7

on_d:         db 'D:\NEW.TXT', 0
on_a:         db 'A:\ANY.TXT', 0
calls:        dw 0
seen_ah:      db 0
seen_al:      db 0
seen_di:      dw 0
failed_with:  db 'The call failed with error $'
t_create:       db 'create on D: fails $'
t_create_error: db 'with write protect $'
t_retried:      db 'asked again after Retry $'
t_ah:           db 'a write, Fail and Retry allowed $'
t_drive_d:      db 'drive D: $'
t_write_protect: db 'the write-protect code $'
t_extended:     db 'fail on INT 24h $'
t_open:         db 'open on A: fails $'
t_open_error:   db 'with not ready $'
t_drive_a:      db 'drive A: $'
t_not_ready:    db 'the not-ready code $'

%include "dos.inc"
