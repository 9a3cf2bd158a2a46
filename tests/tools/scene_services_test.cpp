// tessel-scene's small services run as a process: the error box with the
// caller's message and code, the trimmed length of a field, the counter,
// window classes registered by name or by the first free name, and what a
// font was made with.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

void expect_all(const Ran& r, std::initializer_list<const char*> texts) {
  for (const char* text : texts) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

// With a status word the code lands there and nothing shows; without one
// the error box shows the message and the code in hexadecimal.
TEST(SceneServices, TheErrorBoxWithMessageAndCode) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
                      "call tessel_error1 message=\"Bad count\" code=7 stat=?\n"
                      "input controls box.txt\n"
                      "input key Return\n"
                      "call tessel_error1 message=\"Bad count\" code=300\n");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_all(r, {"> call tessel_error1 message=\"Bad count\" code=7 stat=?\nstat = 7\n"});
  EXPECT_EQ(dir.read("box.txt"),
            "window \"Error diagnosed by Tessel\"\n"
            "text \"Bad count#0000012C ... Continue?\"\n"
            "button id=6 text=\"Yes\"\n"
            "button id=7 text=\"No\"\n");
}

TEST(SceneServices, TrimmedLengthAndTheCounter) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var t text12 = \"ab c\"\n"
                      "call trimmed_length text=t\n"
                      "call trimmed_length text=t length=3\n"
                      "call trimmed_length text=t length=2\n"
                      "call trimmed_length text=t length=40\n"
                      "call trimmed_length text=\"    \"\n"
                      "call trimmed_length text=\"x\" length=-3\n"
                      "var c int = 41\n"
                      "call auto_inc counter=c\n"
                      "call auto_inc counter=c\n"
                      "call auto_inc counter=t\n");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_all(r, {"> call trimmed_length text=t\n= 4\n", "> call trimmed_length text=t length=3\n= 2\n",
                 "> call trimmed_length text=t length=2\n= 2\n", "> call trimmed_length text=t length=40\n= 4\n",
                 "> call trimmed_length text=\"    \"\n= 0\n", "> call trimmed_length text=\"x\" length=-3\n= 0\n",
                 "> call auto_inc counter=c\n= 41\nc = 42\n> call auto_inc counter=c\n= 42\nc = 43\n",
                 "> call auto_inc counter=t\n= false\n"});
}

// A blank name takes the first free TESSEL_CLASSn and is written back; a
// name already registered is accepted as it is.
TEST(SceneServices, WindowClassesRegistered) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var k text20\n"
                      "var k2 text20\n"
                      "call register_class class_name=k\n"
                      "call register_class class_name=k\n"
                      "call register_class class_name=k2\n"
                      "call register_class class_name=\"Mine\"\n"
                      "w = call create_window title=\"Own\" class_name=\"Mine\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_all(r, {"> call register_class class_name=k\n= true\nk = \"TESSEL_CLASS0\"\n",
                 "> call register_class class_name=k\n= true\n> call register_class class_name=k2\n= true\n"
                 "k2 = \"TESSEL_CLASS1\"\n",
                 "> call register_class class_name=\"Mine\"\n= true\n"});
}

// The name, size, weight and angle a font was made with; a handle that is
// no font is refused with the toolkit's status code.
TEST(SceneServices, WhatAFontWasMadeWith) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var name text32\n"
                      "var points int\n"
                      "var bold int\n"
                      "var italic int\n"
                      "var angle real\n"
                      "f = call select_font name=\"Arial\" points=12 bold=true italic=true angle=90\n"
                      "call get_font_data font=f name=name points=points bold=bold italic=italic angle=angle\n"
                      "call get_font_data font=99 stat=?\n");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_all(r, {"= true\nangle = 90\nbold = 1\nitalic = 1\nname = \"Arial\"\npoints = 12\n",
                 "> call get_font_data font=99 stat=?\n= false\nstat = 6\n"});
}

}  // namespace
