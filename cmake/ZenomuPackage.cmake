# What an installed program brings besides itself (manual pages, icon, AppStream metadata, the
# Debian package's documents) and the Debian package made of it by CPack (cpack -G DEB).
# ZR_PACKAGE makes the tools required, so that a package never goes out without its manual
# pages or icon sizes; without it the build makes what the tools at hand allow.
option(ZR_PACKAGE "Require the tools that make the package's manual pages and icons" OFF)
set(ZR_PACKAGE_MAINTAINER "zenomu-rendo maintainers <maintainers@users.noreply.c-seed-20bf27a0.example>"
    CACHE STRING "Maintainer named in the Debian package")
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

# Manual pages from the programs' own --help, made anew whenever a program changes.
set(zr_man_pages)
function(zr_add_man_page program name commands see_also)
    set(include ${zr_generated}/${program}.h2m)
    set(page ${zr_generated}/${program}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        # The pages are English: the programs speak the language of the locale.
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND}
                -DPROGRAM=$<TARGET_FILE:${program}> -DOUTPUT=${include}
                "-DCOMMANDS=${commands}" "-DSEE_ALSO=${see_also}"
                -P ${CMAKE_SOURCE_DIR}/cmake/ManPageCommands.cmake
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ZR_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
                --name=${name} --include=${include} --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${ZR_GZIP} -9nf ${page}
        DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPageCommands.cmake
        COMMENT "Manual page of ${program}"
        VERBATIM)
    set(zr_man_pages ${zr_man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

if(ZR_HELP2MAN)
    set(zr_cli_see_also)
    if(ZR_BUILD_GUI)
        set(zr_cli_see_also ".BR zenomu-rendo (1)")
    endif()
    zr_add_man_page(zenomu-rendo-cli
        "export accounting data to the corporate-tax filing application's file, without a window"
        "sample+create;list;export;show;compare" "${zr_cli_see_also}")
    if(ZR_BUILD_GUI)
        zr_add_man_page(zenomu-rendo
            "wizard that writes the corporate-tax filing application's file from accounting data"
            "" ".BR zenomu-rendo-cli (1)")
    endif()
    add_custom_target(zr_man_pages ALL DEPENDS ${zr_man_pages})
    install(FILES ${zr_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: no manual pages")
endif()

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

# The Debian documents: the copyright file and the changelog, compressed as Debian's are.
configure_file(${zr_package_dir}/changelog.Debian.in ${zr_generated}/changelog.Debian @ONLY)
add_custom_command(
    OUTPUT ${zr_generated}/changelog.Debian.gz
    COMMAND ${ZR_GZIP} -9nkf ${zr_generated}/changelog.Debian
    DEPENDS ${zr_generated}/changelog.Debian
    VERBATIM)
add_custom_target(zr_changelog ALL DEPENDS ${zr_generated}/changelog.Debian.gz)
install(FILES ${zr_package_dir}/copyright ${zr_generated}/changelog.Debian.gz
        DESTINATION ${zr_doc_dir})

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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, locales | locales-all")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
