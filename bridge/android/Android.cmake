# The Android side of the bridge as a build rule, said once: the JDK it is
# built against (only jni.h and a JVM are needed on this machine, no Android
# SDK or NDK), its sources and headers, and the shared library that carries
# it. The game's libdazzleduo.so (game/CMakeLists.txt) and the bridge's own
# JVM test library (tests/jni/) are both made by dz_android_library.

# Debian's OpenJDK when nothing else names one.
macro(dz_find_jdk)
  if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
    set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
  endif()
  # Only the JVM is needed (a headless JDK has no AWT).
  find_package(JNI COMPONENTS JVM)
endmacro()

file(GLOB DZ_ANDROID_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
file(GLOB DZ_ANDROID_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.h)
set(DZ_ANDROID_JAVA ${CMAKE_CURRENT_LIST_DIR}/java/org/eng/GameHost.java)

# dz_android_library(NAME [SOURCES <files>] [HEADERS <files>] [PRIVATE_LINKS <libraries>]
#                    [PUBLIC_LINKS <libraries>] [INCLUDES <folders>])
# A shared library of the bridge's Android side and SOURCES; it publishes the
# Android headers and HEADERS as its include folder (build/include/<NAME>).
function(dz_android_library name)
  cmake_parse_arguments(L "" "" "SOURCES;HEADERS;PRIVATE_LINKS;PUBLIC_LINKS;INCLUDES" ${ARGN})
  add_library(${name} SHARED ${DZ_ANDROID_SOURCES} ${L_SOURCES})
  dz_publish_headers(${name} ${DZ_ANDROID_HEADERS} ${L_HEADERS})
  target_include_directories(${name} PUBLIC ${JNI_INCLUDE_DIRS} PRIVATE ${L_INCLUDES})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LINKS} PRIVATE ${L_PRIVATE_LINKS} dz_warnings)
endfunction()
