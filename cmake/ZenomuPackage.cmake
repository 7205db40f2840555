# What an installed program brings besides itself (manual pages, icon, AppStream metadata, the
# Debian package's documents) and the Debian package made of it by CPack (cpack -G DEB).
# ZR_PACKAGE makes the tools required, so that a package never goes out without its manual
# pages or icon sizes; without it the build makes what the tools at hand allow.
option(ZR_PACKAGE "Require the tools that make the package's manual pages and icons" OFF)
set(ZR_PACKAGE_MAINTAINER "zenomu-rendo maintainers <maintainers@users.noreply.c-seed-20bf27a0.example>"
    CACHE STRING "Maintainer named in the Debian package")
set(ZR_PACKAGE_HOMEPAGE "https://zenomu-rendo.c-seed-20bf27a0.example/"
    CACHE STRING "Home page named in the Debian package and the AppStream metadata")
set(ZR_PACKAGE_RELEASE 1)
set(ZR_PACKAGE_VERSION ${PROJECT_VERSION}-${ZR_PACKAGE_RELEASE})
set(zr_package_dir ${CMAKE_SOURCE_DIR}/packaging)
set(zr_generated ${CMAKE_BINARY_DIR}/packaging)
set(zr_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zenomu-rendo)
set(zr_appstream_id org.zenomurendo.ZenomuRendo)
file(MAKE_DIRECTORY ${zr_generated})

if(ZR_PACKAGE)
    set(zr_required REQUIRED)
endif()
find_program(ZR_HELP2MAN help2man ${zr_required})
find_program(ZR_RSVG_CONVERT rsvg-convert ${zr_required})
find_program(ZR_APPSTREAMCLI appstreamcli ${zr_required})
find_program(ZR_GZIP gzip REQUIRED)

# Manual pages from the programs' own --help and the sections of packaging/man, made anew
# whenever a program changes. language is "" for the English page (the program run under the C
# locale) or "ja" for the Japanese one, made from the Japanese help (man -L ja).
set(zr_man_pages)
function(zr_add_man_page program language name commands see_also)
    set(commands_title COMMANDS)
    set(see_also_title "SEE ALSO")
    if(language STREQUAL "ja")
        set(commands_title コマンド)
        set(see_also_title 関連項目)
    endif()
    if(language)
        set(out ${zr_generated}/${language})
        set(locale ${language}_JP.UTF-8)
        set(extra ${zr_package_dir}/man/${program}.${language}.h2m)
        set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    else()
        set(out ${zr_generated})
        set(locale C)
        set(extra ${zr_package_dir}/man/${program}.h2m)
        set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    set(include ${out}/${program}.h2m)
    set(page ${out}/${program}.1)
    # help2man would write a name beyond ASCII as Latin-1: the Japanese page's name is the
    # include file's. groff breaks Japanese lines with the Japanese macros only.
    set(name_option --name=${name})
    set(after_help2man ${CMAKE_COMMAND} -E true)
    if(language STREQUAL "ja")
        set(name_option)
        set(after_help2man sed -i "1a .mso ja.tmac" ${page})
    endif()
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} LANGUAGE= ${CMAKE_COMMAND}
                -DPROGRAM=$<TARGET_FILE:${program}> -DOUTPUT=${include}
                "-DCOMMANDS=${commands}" "-DCOMMANDS_TITLE=${commands_title}"
                "-DSEE_ALSO_TITLE=${see_also_title}"
                "-DSEE_ALSO=${see_also}" -DEXTRA=${extra}
                -P ${CMAKE_SOURCE_DIR}/cmake/ManPageCommands.cmake
        # Run by its name, found on the path: the usage line shows the name, not the build
        # folder (help2man mends "Usage:" only, not its translations).
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} LANGUAGE=
                "PATH=$<TARGET_FILE_DIR:${program}>:$ENV{PATH}" ${ZR_HELP2MAN} --no-info
                --no-discard-stderr --locale=${locale} --version-string=${PROJECT_VERSION}
                ${name_option} --include=${include} --output=${page} ${program}
        COMMAND ${after_help2man}
        COMMAND ${ZR_GZIP} -9nf ${page}
        DEPENDS ${program} ${extra} ${CMAKE_SOURCE_DIR}/cmake/ManPageCommands.cmake
                ${CMAKE_SOURCE_DIR}/po/ja.po
        COMMENT "Manual page of ${program} ${language}"
        VERBATIM)
    install(FILES ${page}.gz DESTINATION ${destination})
    set(zr_man_pages ${zr_man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

if(ZR_HELP2MAN)
    set(zr_cli_see_also)
    if(ZR_BUILD_GUI)
        set(zr_cli_see_also ".BR zenomu-rendo (1)")
    endif()
    set(zr_cli_commands "sample+create;list;export;show;compare")
    zr_add_man_page(zenomu-rendo-cli ""
        "export accounting data to the corporate-tax filing application's file, without a window"
        "${zr_cli_commands}" "${zr_cli_see_also}")
    zr_add_man_page(zenomu-rendo-cli ja "" "${zr_cli_commands}" "${zr_cli_see_also}")
    if(ZR_BUILD_GUI)
        zr_add_man_page(zenomu-rendo ""
            "wizard that writes the corporate-tax filing application's file from accounting data"
            "" ".BR zenomu-rendo-cli (1)")
    endif()
    add_custom_target(zr_man_pages ALL DEPENDS ${zr_man_pages})
    # The Japanese page is the program's Japanese help, read from the built catalogue.
    add_dependencies(zr_man_pages zr_translations)
else()
    message(STATUS "help2man not found: no manual pages")
endif()

# The completion of the command line's subcommands, options and data-set folders.
install(FILES ${zr_package_dir}/bash-completion/zenomu-rendo-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(ZR_BUILD_GUI)
    set(zr_icon ${zr_package_dir}/zenomu-rendo.svg)
    set(zr_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${zr_icon} DESTINATION ${zr_icon_theme}/scalable/apps)
    if(ZR_RSVG_CONVERT)
        set(zr_icons)
        foreach(size 16 22 24 32 48 64 128 256)
            set(png ${zr_generated}/icons/${size}x${size}/apps/zenomu-rendo.png)
            add_custom_command(
                OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${zr_generated}/icons/${size}x${size}/apps
                COMMAND ${ZR_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${zr_icon}
                DEPENDS ${zr_icon}
                VERBATIM)
            list(APPEND zr_icons ${png})
        endforeach()
        add_custom_target(zr_icons ALL DEPENDS ${zr_icons})
        install(DIRECTORY ${zr_generated}/icons/ DESTINATION ${zr_icon_theme}
                FILES_MATCHING PATTERN "*.png")
    else()
        message(STATUS "rsvg-convert not found: the icon only as SVG")
    endif()

    configure_file(${zr_package_dir}/${zr_appstream_id}.metainfo.xml.in
                   ${zr_generated}/${zr_appstream_id}.metainfo.xml @ONLY)
    set(zr_metainfo ${zr_generated}/${zr_appstream_id}.metainfo.xml)
    install(FILES ${zr_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    if(ZR_APPSTREAMCLI)
        # Software centres drop metadata that does not validate; the build stops on it instead.
        add_custom_command(
            OUTPUT ${zr_metainfo}.valid
            COMMAND ${ZR_APPSTREAMCLI} validate --no-net ${zr_metainfo}
            COMMAND ${CMAKE_COMMAND} -E touch ${zr_metainfo}.valid
            DEPENDS ${zr_metainfo}
            VERBATIM)
        add_custom_target(zr_metainfo ALL DEPENDS ${zr_metainfo}.valid)
    endif()
endif()

# The Debian documents: the copyright file, the package's and the program's changelogs and the
# manual (the README), compressed as Debian's are.
configure_file(${zr_package_dir}/changelog.Debian.in ${zr_generated}/changelog.Debian @ONLY)
configure_file(${zr_package_dir}/changelog ${zr_generated}/changelog COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/README.md ${zr_generated}/README.md COPYONLY)
set(zr_docs)
foreach(doc changelog.Debian changelog README.md)
    add_custom_command(
        OUTPUT ${zr_generated}/${doc}.gz
        COMMAND ${ZR_GZIP} -9nkf ${zr_generated}/${doc}
        DEPENDS ${zr_generated}/${doc}
        VERBATIM)
    list(APPEND zr_docs ${zr_generated}/${doc}.gz)
endforeach()
add_custom_target(zr_docs ALL DEPENDS ${zr_docs})
install(FILES ${zr_package_dir}/copyright ${zr_docs} DESTINATION ${zr_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenomu-rendo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "corporate-tax filing data from accounting databases")
set(CPACK_PACKAGE_DESCRIPTION
    "Takes one company's bookkeeping data from the Firebird databases of the
accounting installation, computes its closing statements and writes them as
the intermediate file that the corporate-tax filing application imports.
A wizard (zenomu-rendo) and a command line (zenomu-rendo-cli) that exports
without a window and checks a written file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZR_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link; the embedded engine is loaded by the client
# library at run time, so no link names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS firebird3.0-server-core)
# The wizard's Japanese texts need a CJK font; the command line speaks Japanese where the
# system has a Japanese locale, which the locales package makes.
# Qt's own dialogs (the file dialog, the standard buttons) speak Japanese through Qt's
# translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, locales | locales-all, qt6-translations-l10n")
# Client/server work reaches the accounting installation's database server, which may run on
# this machine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS firebird3.0-server)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZR_PACKAGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
