; SPIN.COM: a loop that never does I/O, with interrupts enabled. The
; machine stays a busy PC: the BIOS tick goes on, the script's waits pass
; and the run's time limit ends it.
        org 100h
%include "dos.mac"

        print spinning
        sti
.loop:  inc ax
        jmp .loop

spinning: db 'Spinning without I/O', 13, 10, '$'
