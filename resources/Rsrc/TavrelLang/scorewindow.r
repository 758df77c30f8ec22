# The score window: 1 the view, 2 the horizontal and 3 the vertical scroll bar, 4 the grow-box
# corner. The layout is made again at run time from the window's size, so the rectangles are only a
# first placement.
'DLOG' 1003 {
    rect 60 40 460 640
    procid 8
    visible 0
    goaway 1
    items 1003
    title ""
}
'DITL' 1003 lang fr {
    user 0 0 384 584
    user 384 0 400 584
    user 0 584 384 600
    user 384 584 400 600
}
'DITL' 1003 lang us {
    user 0 0 384 584
    user 384 0 400 584
    user 0 584 384 600
    user 384 584 400 600
}
