# The log window of long operations: 1 the title, 2 the status line, 3 to 10 the lines (10 the newest).
'DLOG' 1028 {
    rect 60 300 230 620
    procid 4
    visible 1
    goaway 0
    items 1028
    title ""
}
'DITL' 1028 lang fr {
    static 4 8 18 312 "Journal"
    static 20 8 34 312 ""
    static 38 8 52 312 ""
    static 54 8 68 312 ""
    static 70 8 84 312 ""
    static 86 8 100 312 ""
    static 102 8 116 312 ""
    static 118 8 132 312 ""
    static 134 8 148 312 ""
    static 150 8 164 312 ""
}
'DITL' 1028 lang us {
    static 4 8 18 312 "Log"
    static 20 8 34 312 ""
    static 38 8 52 312 ""
    static 54 8 68 312 ""
    static 70 8 84 312 ""
    static 86 8 100 312 ""
    static 102 8 116 312 ""
    static 118 8 132 312 ""
    static 134 8 148 312 ""
    static 150 8 164 312 ""
}

# Messages of the settings album.
'STR#' 1029 lang fr {
    "L'album des réglages n'a pu être enregistré : le fichier ALBUM.DAT précédent est conservé."
}
'STR#' 1029 lang us {
    "The settings album could not be saved: the former ALBUM.DAT is kept."
}
