; VGA13.COM: mode 13h drawn by hand. It sets the mode through the video
; BIOS, sets DAC entry 200 to pure green through ports 3C8h/3C9h, fills a
; rectangle (x 10-49, y 20-39) with colour 4 (red) byte by byte at A000h,
; puts one pixel of colour 200 at (160, 100) and a row of colour 15 at
; y = 150, then waits for a key and goes back to text mode.
        org 100h
%include "dos.mac"

        mov ax, 0013h
        int 10h

        mov dx, 3C8h                    ; DAC write index 200, then R, G, B
        mov al, 200
        out dx, al
        inc dx
        xor al, al
        out dx, al
        mov al, 63
        out dx, al
        xor al, al
        out dx, al

        mov ax, 0A000h
        mov es, ax
        mov di, 20 * 320 + 10
        mov bx, 20                      ; rows
.row:   mov cx, 40
        mov al, 4
        rep stosb
        add di, 320 - 40
        dec bx
        jnz .row

        mov byte [es:100 * 320 + 160], 200
        mov di, 150 * 320
        mov cx, 160
        mov ax, 0F0Fh
        rep stosw

        xor ah, ah
        int 16h
        mov ax, 0003h
        int 10h
        exit 0
