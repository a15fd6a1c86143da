# The version of Debian's nlohmann/json, which the Windows build uses as it is.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
