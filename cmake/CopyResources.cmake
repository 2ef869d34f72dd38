# cmake -DSRC=<resources> -DDST=<bundle Resources> -DMANIFEST=<list file> -P CopyResources.cmake
# Lays the resources out in the bundle. A file an earlier layout copied that the sources
# no longer hold (a renamed profile, say) is removed, so the bundle never lists it twice;
# what the build did not copy (the settings the program writes, files a user put there)
# is left alone. MANIFEST keeps the list of copied files from one layout to the next.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
list(REMOVE_ITEM files CMakeLists.txt)
foreach(f ${files})
  if(f STREQUAL "config.ini" OR f STREQUAL "preferences.ini")
    if(EXISTS ${DST}/${f})
      continue()
    endif()
  endif()
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()

# Files older layouts copied before the list was kept.
set(earlier profile/mp4_h264.pf profile/mp4_mpeg4.pf profile/mov_quicktime.pf)
if(EXISTS ${MANIFEST})
  file(STRINGS ${MANIFEST} listed)
  list(APPEND earlier ${listed})
endif()
list(REMOVE_ITEM earlier ${files} config.ini preferences.ini)
foreach(f ${earlier})
  if(EXISTS ${DST}/${f} AND NOT IS_DIRECTORY ${DST}/${f})
    file(REMOVE ${DST}/${f})
  endif()
endforeach()
list(JOIN files "\n" text)
file(WRITE ${MANIFEST} "${text}\n")
