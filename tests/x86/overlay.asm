; OVERLAY.OVL: an overlay in MZ form for EXEC's load-overlay call (4B03h):
; one far routine at its start that answers AX = the segment word its one
; relocation names, 0 in the file: once loaded with a relocation factor,
; that factor.
%define para(size) (((size) + 15) >> 4)
HEADER_BYTES equ header_end - header_begin
FILE_BYTES equ HEADER_BYTES + (code_end - code_begin)

section header start=0
header_begin:
        db 'MZ'
        dw FILE_BYTES % 512
        dw (FILE_BYTES + 511) / 512
        dw 1                            ; relocations
        dw HEADER_BYTES / 16
        dw 0, 0FFFFh                    ; allocation
        dw 0, 0                         ; SS:SP (unused by an overlay)
        dw 0                            ; checksum
        dw 0, 0                         ; CS:IP (unused)
        dw relocation - header_begin
        dw 0
relocation:
        dw fix, 0
        align 16, db 0
header_end:

section code follows=header align=16 vstart=0
code_begin:
        db 0B8h                         ; mov ax, segment 0 + the factor
fix:    dw 0
        retf
code_end:
