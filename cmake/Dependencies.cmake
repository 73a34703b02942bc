find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo fontconfig)
find_package(SDL2 QUIET)
# HTML and CSS layout of the web view (the shared library, with gumbo).
find_package(litehtml REQUIRED)

# Standalone Asio is header-only.
add_library(qv_asio INTERFACE)
target_compile_definitions(qv_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(qv_asio INTERFACE Threads::Threads)

if(QV_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QV_BENCH)
  find_package(benchmark REQUIRED)
endif()
