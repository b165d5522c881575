// Multiple-document windows: the "MDICLIENT" class, its child frames (WS_EX_MDICHILD) and the
// default procedures of the frame and of the children.
//
// A frame window holds one client window of class "MDICLIENT" (created with a
// CLIENTCREATESTRUCT: the frame menu's window menu and the id of the first child). The
// children are WS_EX_MDICHILD windows of the client; one of them is the active child, whose
// caption is drawn active while the frame is active. A maximised child fills the client with its
// frame outside it; while it is maximised the frame's title reads "Frame - [Child]" and the
// frame's menu bar carries the child's system-menu icon at its left end and its minimise,
// restore and close buttons at its right end. Activating another child hands the maximised
// state on. Minimised children stand in a row at the bottom of the client. The window menu
// lists the children ("&1 Title", ...) and checks the active one; choosing one activates it;
// with more than nine, "More Windows..." offers them all in a small dialog. When children reach
// beyond the client area, the client gets scroll bars (none while a child is maximised), which
// move all children.
#pragma once
#include "host/win/WinUser.h"

namespace vcl {

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu = nullptr;  // the menu the children are listed in (may be none)
  UINT idFirstChild = 0;        // the command id of the first child; the others follow
};

struct MDICREATESTRUCTW {
  const Char* szClass = nullptr;
  const Char* szTitle = nullptr;
  HINSTANCE hOwner = nullptr;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int cx = CW_USEDEFAULT;
  int cy = CW_USEDEFAULT;
  DWORD style = 0;
  LPARAM lParam = 0;  // the application's, handed on in the child's CREATESTRUCT
};

// Client window style: the children keep the styles they were created with (otherwise each
// gets a captioned, sizeable frame with all three caption buttons).
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

// WM_MDITILE / WM_MDICASCADE flags.
constexpr UINT MDITILE_VERTICAL = 0x0000;    // side by side
constexpr UINT MDITILE_HORIZONTAL = 0x0001;  // one above the other
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;
constexpr UINT MDITILE_ZORDER = 0x0004;

// Posted to the client when a child moved, sized, showed or went, and when the client sized:
// the client recomputes its scroll bars (several posted in a row count once).
constexpr UINT WM_MDICALCCHILDSCROLL = 0x003F;

// The client's scroll bars for an area of `area` (the client area without any bar) and bars of
// `barWidth` (vertical) and `barHeight` (horizontal) thickness: which are needed, and their
// range and page in client coordinates (the position is 0: the area's origin). A bar is needed
// when a visible child lies left of or above the origin, or reaches beyond the area's right or
// bottom edge less the other bar when that one is needed. No bar while a child is maximised.
struct MDISCROLLLAYOUT {
  bool Horz = false;
  bool Vert = false;
  SCROLLINFO H;  // SIF_RANGE | SIF_PAGE | SIF_POS
  SCROLLINFO V;
};
BOOL GetMDIScrollLayout(HWND client, TSize area, int barWidth, int barHeight, MDISCROLLLAYOUT* out);

// Scrolls the children of `hwnd` by a scroll-bar command (msg: WM_HSCROLL or WM_VSCROLL), as
// the client's own bars do; the window's bar of that direction follows, or the scroll-bar
// control `lParam` when one stands in for it.
void ScrollChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Scrolls the children of `hwnd` by a wheel message as the client does: three lines of a bar's
// thickness a notch; a vertical wheel with only a horizontal bar scrolls sideways. horzBar and
// vertBar: the scroll-bar controls standing in for the window's own bars (nullptr: its own).
void ScrollMDIChildrenByWheel(HWND hwnd, UINT msg, WPARAM wParam, HWND horzBar, HWND vertBar);
// Moves each visible minimised child of `client` whose bottom passes `line` (client
// coordinates) up by as much, without activating or raising it; those whose top lies `reach`
// or more below the line stay. True when one moved.
BOOL MoveMDIIconsAbove(HWND client, int line, int reach);
// Moves every child of `hwnd` by (dx, dy), minimised ones too, without activating or
// raising any, and the pixels along with them.
void MoveMDIChildren(HWND hwnd, int dx, int dy);

// Creates a child of `client` as WM_MDICREATE does (the window is made by the client).
HWND CreateMDIWindowW(const Char* className, const Char* windowName, DWORD style, int x, int y,
                      int width, int height, HWND client, HINSTANCE instance, LPARAM lParam);

// The frame's default procedure: the window menu's commands, the maximised child's system
// commands (from the buttons in the menu bar), the frame title, activation and focus handed to
// the client, and the client sized to the frame's client area.
LRESULT DefFrameProcW(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
// A child's default procedure: activation, closing, the next/previous commands, maximised
// geometry and the frame's menu and title while maximised.
LRESULT DefMDIChildProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 (close the active child), Ctrl+F6 / Ctrl+Tab (next) and with Shift (previous), sent
// to the active child as WM_SYSCOMMAND. True when the key was one of them.
BOOL TranslateMDISysAccel(HWND client, const MSG* msg);

// The client window of a frame (its first child of class "MDICLIENT"), or nullptr.
HWND FindMDIClient(HWND frame);

}  // namespace vcl
