; BADOP.COM: executes an invalid opcode (0Fh 0FFh) with nothing in the
; program handling INT 6: the program ends and the prompt comes back.
        org 100h
%include "dos.mac"

        print before
        db 0Fh, 0FFh
        print after
        exit 0

before: db 'About to execute an invalid opcode', 13, 10, '$'
after:  db 'Still running after the invalid opcode', 13, 10, '$'
