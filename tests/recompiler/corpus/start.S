# Runs the cases and writes the results to the standard output (o32 Linux system calls).
        .set noreorder
        .text
        .globl __start
        .ent __start
__start:
        jal run_cases
        nop
        li $a0, 1
        la $a1, results
        la $t0, result_bytes
        lw $a2, 0($t0)
        li $v0, 4004
        syscall
        li $a0, 0
        li $v0, 4001
        syscall
        .end __start
