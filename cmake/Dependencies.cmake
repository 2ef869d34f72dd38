# Imported targets for the system libraries: wx::base, wx::core, ffmpeg::ffmpeg, sdl::sdl, x264::x264, dvdread::dvdread, alsa::alsa.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_program(WX_CONFIG NAMES wx-config REQUIRED)
function(mc_wx_target target components)
  # The same compile flags for every target (base's would add wxUSE_GUI=0, which
  # clashes with window code in the same program); only the libraries differ.
  execute_process(COMMAND ${WX_CONFIG} --cxxflags core,base
                  OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${components}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_compile_options(${target} INTERFACE ${cflags})
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()
mc_wx_target(wx::base base)
mc_wx_target(wx::core core,base)

pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL
  libavformat libavcodec libavutil libswscale libswresample)
add_library(ffmpeg::ffmpeg ALIAS PkgConfig::FFMPEG)

pkg_check_modules(SDL12 REQUIRED IMPORTED_TARGET GLOBAL sdl)
add_library(sdl::sdl ALIAS PkgConfig::SDL12)

pkg_check_modules(X264 REQUIRED IMPORTED_TARGET GLOBAL x264)
add_library(x264::x264 ALIAS PkgConfig::X264)

pkg_check_modules(DVDREAD REQUIRED IMPORTED_TARGET GLOBAL dvdread)
add_library(dvdread::dvdread ALIAS PkgConfig::DVDREAD)

pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)
add_library(alsa::alsa ALIAS PkgConfig::ALSA)

find_package(GTest REQUIRED)
