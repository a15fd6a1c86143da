# nlohmann/json for the Windows build: Debian's header-only package, reached through a folder of
# its own so that the rest of the Linux /usr/include stays out of the Windows compiler's sight.
set(DUZOV_NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-json-include)
if(NOT EXISTS ${DUZOV_NLOHMANN_INCLUDE}/nlohmann/json.hpp)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp is missing: install nlohmann-json3-dev (scripts/setup.sh)")
  endif()
  file(MAKE_DIRECTORY ${DUZOV_NLOHMANN_INCLUDE})
  file(CREATE_LINK /usr/include/nlohmann ${DUZOV_NLOHMANN_INCLUDE}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                                ${DUZOV_NLOHMANN_INCLUDE})
endif()
