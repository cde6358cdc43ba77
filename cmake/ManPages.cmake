# Manual pages: scdoc sources in packaging/man/, built and gzipped as Debian
# installs them. Each program's CMakeLists installs its own page beside the
# program, so a package that takes the program takes its page.
#   zendrik_man_page(zendrik 6) builds packaging/man/zendrik.6.scd into
#   man/zendrik.6.gz and installs it under share/man/man6; a third argument
#   names the install component (the package) when it is not the default.
function(zendrik_man_page name section)
    set(component ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
    if(ARGC GREATER 2)
        set(component ${ARGV2})
    endif()
    if(ZENDRIK_CORE_ONLY OR WIN32)
        return()
    endif()
    find_program(SCDOC scdoc REQUIRED)
    set(source ${CMAKE_SOURCE_DIR}/packaging/man/${name}.${section}.scd)
    set(page ${CMAKE_BINARY_DIR}/man/${name}.${section}.gz)
    # gzip -n: no name or time stamp inside, so the page builds the same twice.
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND sh -c "\"$0\" < \"$1\" | gzip -9n > \"$2\"" ${SCDOC} ${source} ${page}
        DEPENDS ${source}
        VERBATIM
        COMMENT "Building the manual page ${name}(${section})")
    add_custom_target(man_${name} ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
