# Packs the fixture pages and checks what the window will serve from them: every file in
# the bundle description, and each page's inline script admitted by its hash in that
# page's policy only.
#   cmake -DPACK=<duzov_pack_pages> -DPAGES=<fixture folder> -DOUT=<scratch folder> -P ...

file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${PACK} ${PAGES} ${OUT}/pages.gresource.xml ${OUT}/page_policies.cpp
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "duzov_pack_pages failed on ${PAGES}")
endif()
file(READ ${OUT}/pages.gresource.xml bundle)
file(READ ${OUT}/page_policies.cpp policies)

foreach(file "<file compressed=\"true\">index.html</file>"
             "<file compressed=\"true\">admin/index.html</file>"
             "<file compressed=\"true\">assets/main.js</file>")
  string(FIND "${bundle}" "${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the bundle lacks ${file}:\n${bundle}")
  endif()
endforeach()

# The digests of "window.counterBoot = 1;" and "window.adminBoot = 1;", from openssl.
set(counter_hash "'sha256-LXMYutFna0rH65TkLdgUnCSdZUWpLK4IsNA5ehIdQwM='")
set(admin_hash "'sha256-LmQjBGnqv95/BQzAhUXmgyF0Cs88qChnITPCUuU3cX0='")
string(REGEX MATCH "{\"/index.html\", \"[^\"]*\"}" counter_policy "${policies}")
string(REGEX MATCH "{\"/admin/index.html\", \"[^\"]*\"}" admin_policy "${policies}")

function(expect_in policy hash want)
  string(FIND "${policy}" "${hash}" at)
  if(want AND at EQUAL -1)
    message(FATAL_ERROR "${hash} is missing from ${policy}")
  elseif(NOT want AND NOT at EQUAL -1)
    message(FATAL_ERROR "${hash} must not be in ${policy}")
  endif()
endfunction()

expect_in("${counter_policy}" "${counter_hash}" TRUE)
expect_in("${counter_policy}" "${admin_hash}" FALSE)
expect_in("${admin_policy}" "${admin_hash}" TRUE)
expect_in("${admin_policy}" "${counter_hash}" FALSE)
