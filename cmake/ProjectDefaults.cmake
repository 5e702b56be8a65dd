# Compile settings for the project's own targets (not for third-party code).
#
# The floating-point flags keep every rounding point of the calculator's
# arithmetic where the source puts it: no contraction into fused
# multiply-adds, no value-changing optimisation.
function(quarnel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
  if(QUARNEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
