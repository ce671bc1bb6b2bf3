# Runs the layering check on a small tree holding one wrong include of each kind beside sound ones:
#   cmake -DCHECK=<CheckEngineLayers.cmake> -DFIXTURE=<tree> -P CheckerTest.cmake
# Passes only when the check fails, names every wrong include and none of the sound ones.
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DLAYERS=${FIXTURE}/layers.cmake -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${out}")
endif()

set(problems "")
foreach(wrong
    "engine/core/Object.h includes engine/ui/Canvas.h"       # core reaching up
    "engine/core/Object.cpp includes engine/ui/Canvas.h"     # the same in angle brackets
    "engine/physics/Physics.h includes engine/ui/Canvas.h"   # a part its library does not link
    "engine/ui/Canvas.cpp includes Scripts/Hud/Hud.h"
    "engine/ui/Canvas.cpp includes content/HomeScene.h"
    "engine/ui/Canvas.cpp includes app/AppOptions.h"
    "engine/ui/Canvas.cpp includes Scripts/Hud/Panel.h"      # climbing out by a relative path
    "engine/backend/Loose.h lies in no part's folder")
  string(FIND "${out}" "${wrong}" at)
  if(at EQUAL -1)
    list(APPEND problems "not reported: ${wrong}")
  endif()
endforeach()
foreach(sound "engine/ui/Canvas.h " "includes engine/core/" "includes <vector>" "includes vector")
  string(FIND "${out}" "${sound}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "reported although sound: ${sound}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}\nthe check said:\n${out}")
endif()
