; DSPX.COM: one 8-bit block played by the Sound Blaster's DSP (port 220h)
; by DMA on channel 1, its end announced by IRQ 5 and taken by an x86
; interrupt routine, which acknowledges the DSP (reads 22Eh) and sends the
; end of interrupt. The main program idles with HLT until the routine has
; run.
        org 100h
%include "dos.mac"

SB      equ 220h
LENGTH  equ 2048                        ; bytes of sound: 256 ms at 8 kHz
IRQ_VEC equ 0Dh                         ; IRQ 5

        ; Reset the DSP: 1 then 0 to 226h, then AAh from 22Ah.
        mov dx, SB + 6
        mov al, 1
        out dx, al
        mov cx, 100
.hold:  in al, dx
        loop .hold
        xor al, al
        out dx, al
        mov cx, 1000
.ready: mov dx, SB + 0Eh
        in al, dx
        test al, 80h
        jnz .read
        loop .ready
        jmp no_dsp
.read:  mov dx, SB + 0Ah
        in al, dx
        cmp al, 0AAh
        jne no_dsp

        ; The interrupt routine, and IRQ 5 opened at the controller.
        mov ax, 3500h + IRQ_VEC
        int 21h
        mov [old_vec], bx
        mov [old_vec + 2], es
        mov ax, 2500h + IRQ_VEC
        mov dx, on_irq
        int 21h
        in al, 21h
        mov [old_mask], al
        and al, ~20h
        out 21h, al

        ; The buffer's 20-bit address: page and offset for the 8237,
        ; moved up to the next 64K page when the block would cross one
        ; (the controller counts within its page).
        mov ax, ds
        mov dx, ax
        shl ax, 4
        shr dx, 12
        add ax, samples
        adc dx, 0
        mov bx, ax
        mov di, samples
        add ax, LENGTH
        jnc .inpage
        jz .inpage
        mov ax, bx
        neg ax
        add di, ax
        xor bx, bx
        inc dx
.inpage:
        push dx
        ; A square wave: 16 bytes low, 16 high.
        mov cx, LENGTH
        xor si, si
.fill:  mov al, 40h
        test si, 10h
        jz .low
        mov al, 0C0h
.low:   stosb
        inc si
        loop .fill

        pop dx
        cli
        mov al, 05h                     ; mask channel 1
        out 0Ah, al
        out 0Ch, al                     ; clear the flip-flop
        mov al, 49h                     ; single, memory to device, channel 1
        out 0Bh, al
        mov al, bl
        out 02h, al
        mov al, bh
        out 02h, al
        mov al, dl
        out 83h, al
        mov al, (LENGTH - 1) & 0FFh
        out 03h, al
        mov al, (LENGTH - 1) >> 8
        out 03h, al
        mov al, 01h                     ; unmask channel 1
        out 0Ah, al
        sti

        mov al, 0D1h                    ; speaker on
        call dsp_write
        mov al, 40h                     ; time constant: 256 - 1000000 / 8000
        call dsp_write
        mov al, 256 - 125
        call dsp_write
        mov al, 14h                     ; 8-bit single-cycle DMA output
        call dsp_write
        mov al, (LENGTH - 1) & 0FFh
        call dsp_write
        mov al, (LENGTH - 1) >> 8
        call dsp_write
        print playing

.idle:  hlt
        cmp byte [done], 0
        je .idle

        mov al, 0D3h                    ; speaker off
        call dsp_write
        mov al, [old_mask]
        out 21h, al
        push ds
        lds dx, [old_vec]
        mov ax, 2500h + IRQ_VEC
        int 21h
        pop ds
        print finished
        exit 0

no_dsp: print missing
        exit 1

dsp_write:
        push ax
        mov dx, SB + 0Ch
.busy:  in al, dx
        test al, 80h
        jnz .busy
        pop ax
        out dx, al
        ret

on_irq: push ax
        push dx
        mov dx, SB + 0Eh                ; acknowledge the DSP
        in al, dx
        mov byte [cs:done], 1
        mov al, 20h
        out 20h, al
        pop dx
        pop ax
        iret

missing:  db 'No Sound Blaster DSP at 220h', 13, 10, '$'
playing:  db 'Playing a block by DMA', 13, 10, '$'
finished: db 'Block played, IRQ 5 taken', 13, 10, '$'
old_vec:  dd 0
old_mask: db 0
done:     db 0
        align 16
samples:
