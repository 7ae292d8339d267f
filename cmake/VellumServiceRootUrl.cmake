# The service's root address is built into the program, and the user's
# password and token travel to it: only an https:// address ending in "/"
# configures. The maker's web address, named to the user, follows the same rule.
#
# Run as a script (cmake -DVELLUM_SERVICE_ROOT_URL_SELF_TEST=ON -P this file),
# it checks the rule against a table of addresses.

function (vellum_root_url_problem name url result)
    if (url MATCHES "^https://[^/?#@ ]+/$" OR url MATCHES "^https://[^/?#@ ]+/[^?# ]*/$")
        set (${result} "" PARENT_SCOPE)
    else()
        set (${result} "${name} must be an https:// address ending in \"/\", not \"${url}\"" PARENT_SCOPE)
    endif()
endfunction()

if (VELLUM_SERVICE_ROOT_URL_SELF_TEST)
    set (accepted "https://credits.vellum.example/" "https://host.example:8443/" "https://host.example/service/")
    set (refused "http://credits.vellum.example/" "https://credits.vellum.example" "ftp://host.example/"
                 "https://user@host.example/" "https://host.example/?a=/" "HTTPS://host.example/" "")

    foreach (url IN LISTS accepted)
        vellum_root_url_problem (VELLUM_SERVICE_ROOT_URL "${url}" problem)
        if (problem)
            message (FATAL_ERROR "refused a good address: ${url}")
        endif()
    endforeach()

    foreach (url IN LISTS refused)
        vellum_root_url_problem (VELLUM_SERVICE_ROOT_URL "${url}" problem)
        if (NOT problem)
            message (FATAL_ERROR "accepted a bad address: \"${url}\"")
        endif()
    endforeach()

    message (STATUS "every address judged as expected")
endif()
