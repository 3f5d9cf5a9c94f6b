# Writes the calls of a library that loads its implementation on first use: for every function that the
# implementation exports, a symbol of the same name that jumps through a slot of a table. Each slot starts out
# at a stub that loads the implementation, fills the whole table and goes on to the function that was called
# (platform/base/lazy/lazy_loader.c). x86-64 only.
#   cmake -DNM=nm -DLIBRARY=libimpl.so -DOUTPUT=calls.S -P lazy_calls.cmake
# The output is rewritten only when it changes, so that relinking the implementation alone relinks nothing else.
foreach(variable NM LIBRARY OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "lazy_calls: ${variable} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/dynamic_symbols.cmake)
# T and i are the library's own functions. Weak ones (W) are inline and template code that every user compiles
# for itself, and data cannot be reached through a jump.
dynamic_symbols(${NM} ${LIBRARY} "[Ti]" names)
list(REMOVE_ITEM names _init _fini)
foreach(name IN LISTS names)
  if(NOT name MATCHES "^[A-Za-z_.$][A-Za-z0-9_.$]*$")
    message(FATAL_ERROR "lazy_calls: ${LIBRARY} exports ${name}, which cannot be an assembler symbol")
  endif()
endforeach()
list(SORT names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "lazy_calls: ${LIBRARY} exports no function")
endif()

set(calls "")
set(stubs "")
set(slots "")
set(name_pointers "")
set(name_texts "")
set(index 0)
foreach(name IN LISTS names)
  math(EXPR offset "${index} * 8")
  string(APPEND calls
    "    .p2align 4\n    .globl ${name}\n    .type ${name}, @function\n${name}:\n"
    "    .cfi_startproc\n    jmp *querline_lazy_slots+${offset}(%rip)\n    .cfi_endproc\n    .size ${name}, .-${name}\n")
  string(APPEND stubs
    ".Lstub_${index}:\n    .cfi_startproc\n    pushq $${index}\n    .cfi_adjust_cfa_offset 8\n"
    "    jmp querline_lazy_enter\n    .cfi_endproc\n")
  string(APPEND slots "    .quad .Lstub_${index}\n")
  string(APPEND name_pointers "    .quad .Lname_${index}\n")
  string(APPEND name_texts ".Lname_${index}:\n    .asciz \"${name}\"\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "/* Made by lazy_calls.cmake from the implementation's exports; do not edit. */\n"
  "    .text\n${calls}\n"
  "    .p2align 4\n${stubs}\n"
  "/* Every stub comes here with its slot's index pushed above the caller's return address. The argument\n"
  "   registers (and rax, which holds the number of vector arguments of a variadic call) are kept across the\n"
  "   loading, and the jump to the function finds the stack as the caller left it: 192 bytes, aligned to 16,\n"
  "   hold rdi, rsi, rdx, rcx, r8, r9 and rax at 0 to 48 and xmm0 to xmm7 at 64 to 176. */\n"
  "    .p2align 4\n    .globl querline_lazy_enter\n    .hidden querline_lazy_enter\n"
  "    .type querline_lazy_enter, @function\nquerline_lazy_enter:\n"
  "    .cfi_startproc\n    .cfi_def_cfa_offset 16\n"
  "    pushq %rbp\n    .cfi_def_cfa_offset 24\n    .cfi_offset %rbp, -24\n"
  "    movq %rsp, %rbp\n    .cfi_def_cfa_register %rbp\n"
  "    subq $192, %rsp\n    andq $-16, %rsp\n"
  "    movq %rdi, 0(%rsp)\n    movq %rsi, 8(%rsp)\n    movq %rdx, 16(%rsp)\n    movq %rcx, 24(%rsp)\n"
  "    movq %r8, 32(%rsp)\n    movq %r9, 40(%rsp)\n    movq %rax, 48(%rsp)\n"
  "    movdqa %xmm0, 64(%rsp)\n    movdqa %xmm1, 80(%rsp)\n    movdqa %xmm2, 96(%rsp)\n"
  "    movdqa %xmm3, 112(%rsp)\n    movdqa %xmm4, 128(%rsp)\n    movdqa %xmm5, 144(%rsp)\n"
  "    movdqa %xmm6, 160(%rsp)\n    movdqa %xmm7, 176(%rsp)\n"
  "    movq 8(%rbp), %rdi\n    call querline_lazy_resolve\n    movq %rax, %r11\n"
  "    movq 0(%rsp), %rdi\n    movq 8(%rsp), %rsi\n    movq 16(%rsp), %rdx\n    movq 24(%rsp), %rcx\n"
  "    movq 32(%rsp), %r8\n    movq 40(%rsp), %r9\n    movq 48(%rsp), %rax\n"
  "    movdqa 64(%rsp), %xmm0\n    movdqa 80(%rsp), %xmm1\n    movdqa 96(%rsp), %xmm2\n"
  "    movdqa 112(%rsp), %xmm3\n    movdqa 128(%rsp), %xmm4\n    movdqa 144(%rsp), %xmm5\n"
  "    movdqa 160(%rsp), %xmm6\n    movdqa 176(%rsp), %xmm7\n"
  "    leave\n    .cfi_def_cfa %rsp, 16\n    .cfi_restore %rbp\n"
  "    addq $8, %rsp\n    .cfi_def_cfa_offset 8\n    jmp *%r11\n"
  "    .cfi_endproc\n    .size querline_lazy_enter, .-querline_lazy_enter\n\n"
  "    .data\n    .p2align 3\n    .globl querline_lazy_slots\n    .hidden querline_lazy_slots\n"
  "querline_lazy_slots:\n${slots}\n"
  "    .section .data.rel.ro,\"aw\"\n    .p2align 3\n    .globl querline_lazy_names\n"
  "    .hidden querline_lazy_names\nquerline_lazy_names:\n${name_pointers}\n"
  "    .globl querline_lazy_count\n    .hidden querline_lazy_count\nquerline_lazy_count:\n    .quad ${count}\n\n"
  "    .section .rodata.str1.1,\"aMS\",@progbits,1\n${name_texts}\n"
  "    .section .note.GNU-stack,\"\",@progbits\n")
string(CONCAT text ${text})

if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} before)
  if(before STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
