; TAPX.COM: a text program driving TAPSTER by its lead-in commands, the
; way any DOS program can: it checks the multiplex answer (INT 2Fh
; AX = 5C00h gives AL = 2Ch), prints the commands that load the target
; file C:\TOUCH\TAPDEMO.BIN and wait for a touch, and reads the touched
; zone's keys from the keyboard up to the carriage return. Two touches,
; then it ends.
        org 100h
%include "dos.mac"

        mov ax, 5C00h
        int 2Fh
        cmp al, 2Ch
        je .there
        print absent
        exit 1
.there: mov dx, load_target
        call command
        mov byte [rounds], 2
.round: mov dx, wait_touch
        call command
        print key_text
.key:   mov ah, 08h                     ; a key, without echo
        int 21h
        cmp al, 13
        je .end
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .key
.end:   call newline
        dec byte [rounds]
        jnz .round
        mov dx, reset
        call command
        print bye
        exit 0

; command: prints the command at DX ('$'-terminated, lead-in included),
; then asks DOS for the current drive, a call other than output that
; ends the command for Tapster.
command:
        mov ah, 09h
        int 21h
        mov ah, 19h
        int 21h
        ret

absent:      db 'TAPSTER is not installed', 13, 10, '$'
load_target: db 0FFh, 0FFh, 'sz1,C:\TOUCH\TAPDEMO/$'
wait_touch:  db 0FFh, 0FFh, 'ts1,-1/$'
reset:       db 0FFh, 0FFh, 'en/$'
key_text:    db 'Keys: $'
bye:         db 'Tapster client ended', 13, 10, '$'
rounds:      db 0

%include "dos.inc"
