; TOUCHX.COM: a touch client of VTDRVR. It finds the driver by the
; signature two bytes after an interrupt's entry (60h to 66h), sets the
; mode and the translation range (80 x 25 text cells), enables and
; starts it, and prints every point GetPoint delivers until a key is
; pressed; then it disables the driver.
        org 100h
%include "dos.mac"

        call find_vtdrvr
        jnc found
        print missing
        exit 1
found:  mov [vtdrvr.int], al
        print found_at
        mov al, [vtdrvr.int]
        call print_hex2
        print hex_end

        mov ax, GetInfo                 ; the version, from DriverInfo
        mov bx, info
        call vtdrvr
        print version
        mov ax, [info + 2]
        call print_dec
        mov dl, '.'
        mov ah, 02h
        int 21h
        mov ax, [info + 4]
        call print_dec
        call newline

        mov bx, MODE_BUFFERED | MODE_UNTOUCH | MODE_TRANSLATE
        call enable_on_cells
        mov ax, StartTouch
        call vtdrvr
        print ready

poll:   mov ax, GetPoint
        call vtdrvr
        test ax, ax
        jz .none
        mov si, touch_word
        test dx, dx
        jz .touch
        mov si, untouch_word
.touch: push cx
        print si
        mov ax, bx
        call print_dec
        mov dl, ' '
        mov ah, 02h
        int 21h
        pop ax
        call print_dec
        call newline
        jmp poll
.none:  mov ah, 01h                     ; a key ends it
        int 16h
        jz poll
        xor ah, ah
        int 16h
        mov ax, DisableDriver
        call vtdrvr
        print bye
        exit 0

missing:  db 'VTDRVR not found', 13, 10, '$'
found_at: db 'VTDRVR at INT $'
hex_end:  db 'h', 13, 10, '$'
version:  db 'Driver version $'
ready:    db 'Touch the screen; a key ends.', 13, 10, '$'
touch_word:   db 'touch $'
untouch_word: db 'untouch $'
bye:      db 'Touch client ended', 13, 10, '$'
info:     times 66 db 0

%include "dos.inc"
