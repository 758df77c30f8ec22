# The information window (option-click on a score window's title): its lines are drawn by the
# program, one text of 'STR#' 1000 each, and the window grows to hold them.
'DLOG' 500 {
    rect 0 0 150 260
    procid 2
    visible 0
    goaway 0
    items 500
    title ""
}
'DITL' 500 {
    user 0 0 1 1 disabled
}

# The names of the document kinds, by Document::fileKind (1 to 12).
'MENU' 4 lang fr {
    id 4
    title "Type"
    item "Partition"
    item "Partition avec échantillons"
    item "Fichier MIDI type 0"
    item "Fichier MIDI type 1"
    item "Fichier karaoké"
    item "Fichier CMF"
    item "-"
    item "-"
    item "Morceau"
    item "-"
    item "-"
    item "Module"
}
'MENU' 4 lang us {
    id 4
    title "Kind"
    item "Score"
    item "Score with samples"
    item "MIDI file type 0"
    item "MIDI file type 1"
    item "Karaoke file"
    item "CMF file"
    item "-"
    item "-"
    item "Song"
    item "-"
    item "-"
    item "Module"
}
