# vorn_warnings(<target>): the warning set for the project's own code.
function(vorn_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)
    if(VORN_HUB_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
