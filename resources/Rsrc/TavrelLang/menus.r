# The menu bar and its ten menus; the code relies on the item numbers (the menu commands' table).
# Each 'wmnu' gives the title's and each item's mnemonic letter ('_' none), as the text spells it.
'MBAR' 129 { menus 1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 }

'MENU' 1000 lang fr {
    id 1000
    title "\x14"
    item "À propos de Brivane…"
    item "Aide"
}
'wmnu' 1000 lang fr { letters "_pA" }
'MENU' 1001 lang fr {
    id 1001
    title "Fichier"
    item "Nouveau" key 'N'
    item "Ouvrir…" key 'O'
    item "Fermer" key 'W'
    item "Enregistrer" key 'S'
    item "Enregistrer sous…"
    item "-" disabled
    item "Enregistrer en fichier audio…"
    item "-" disabled
    item "Informations sur la partition…"
    item "Préférences…"
    item "-" disabled
    item "Format d'impression…"
    item "Imprimer…" key 'P'
    item "-" disabled
    item "Quitter" key 'Q'
}
'wmnu' 1001 lang fr { letters "FNOerg_i_mP_a__Q" }
'MENU' 1002 lang fr {
    id 1002
    title "Édition"
    item "Annuler" key 'Z'
    item "-" disabled
    item "Couper" key 'X'
    item "Copier" key 'C'
    item "Coller" key 'V'
    item "Coller en fusionnant"
    item "Couleur…"
    item "Effacer"
    item "Insérer des mesures…"
    item "Supprimer des mesures…"
    item "-" disabled
    item "Lier les notes"
    item "Inverser les liaisons"
    item "-" disabled
    item "Transposer +1"
    item "Transposer -1"
    item "Transposer +12"
    item "Transposer -12"
    item "-" disabled
    item "Réglages de quantisation…"
    item "Quantiser"
    item "-" disabled
    item "Vélocités…"
    item "Durées…"
    item "Legato…"
}
'wmnu' 1002 lang fr { letters "dA_ColeufIS_rn_Tp___gQ_V__" }
'MENU' 1003 lang fr {
    id 1003
    title "Portée"
    item "Nouvelle portée…"
    item "Supprimer les portées vides"
    item "Portée de tempo"
}
'wmnu' 1003 lang fr { letters "PNSo" }
'MENU' 1004 lang fr {
    id 1004
    title "Partition"
    item "Armure et mesure…"
    item "Tempo…"
    item "-" disabled
    item "Paroles…"
    item "-" disabled
    item "Panneau de jeu"
    item "Jouer en suivant les pages"
    item "Karaoké"
}
'wmnu' 1004 lang fr { letters "rAT_r_nJK" }
'MENU' 1005 lang fr {
    id 1005
    title "Affichage"
    item "Remplir de silences"
    item "Règle des mesures"
    item "Dictionnaire d'accords…"
}
'wmnu' 1005 lang fr { letters "ARgD" }
'MENU' 1006 lang fr {
    id 1006
    title "Fenêtres"
    item "Barre de boutons"
    item "Modes"
    item "Transport"
    item "Durées"
    item "Altérations"
    item "Silences"
    item "Symboles de portée"
    item "Outils"
    item "Mélangeur"
    item "Toutes les palettes"
    item "-" disabled
}
'wmnu' 1006 lang fr { letters "nBMTDASyOlu_" }
'MENU' 1007 lang fr {
    id 1007
    title "Instruments"
    item "Portées et instruments…"
    item "Supprimer les instruments inutilisés"
    item "Sorties…"
    item "Intégrer les échantillons"
}
'wmnu' 1007 lang fr { letters "IPSon" }
'MENU' 1008 lang fr {
    id 1008
    title "Outils"
    item "-" disabled
}
'wmnu' 1008 lang fr { letters "O_" }
'MENU' 1009 lang fr {
    id 1009
    title "Configuration"
    item "Périphériques audio…"
    item "Sortie numérique…"
}
'wmnu' 1009 lang fr { letters "CPS" }

'MENU' 1000 lang us {
    id 1000
    title "\x14"
    item "About Brivane…"
    item "Help"
}
'wmnu' 1000 lang us { letters "_AH" }
'MENU' 1001 lang us {
    id 1001
    title "File"
    item "New" key 'N'
    item "Open…" key 'O'
    item "Close" key 'W'
    item "Save" key 'S'
    item "Save As…"
    item "-" disabled
    item "Save as Audio File…"
    item "-" disabled
    item "Score Information…"
    item "Preferences…"
    item "-" disabled
    item "Page Setup…"
    item "Print…" key 'P'
    item "-" disabled
    item "Quit" key 'Q'
}
'wmnu' 1001 lang us { letters "FNOCSa_v_rP_gi_Q" }
'MENU' 1002 lang us {
    id 1002
    title "Edit"
    item "Undo" key 'Z'
    item "-" disabled
    item "Cut" key 'X'
    item "Copy" key 'C'
    item "Paste" key 'V'
    item "Paste Merged"
    item "Colour…"
    item "Clear"
    item "Insert Measures…"
    item "Delete Measures…"
    item "-" disabled
    item "Join Ties"
    item "Toggle Ties"
    item "-" disabled
    item "Transpose +1"
    item "Transpose -1"
    item "Transpose +12"
    item "Transpose -12"
    item "-" disabled
    item "Quantize Settings…"
    item "Quantize"
    item "-" disabled
    item "Velocities…"
    item "Durations…"
    item "Legato…"
}
'wmnu' 1002 lang us { letters "EU_CoPalrID_JT_ns___Qz_V_g" }
'MENU' 1003 lang us {
    id 1003
    title "Staff"
    item "New Staff…"
    item "Delete Empty Staves"
    item "Tempo Staff"
}
'wmnu' 1003 lang us { letters "SNDT" }
'MENU' 1004 lang us {
    id 1004
    title "Score"
    item "Key and Time…"
    item "Tempo…"
    item "-" disabled
    item "Lyrics…"
    item "-" disabled
    item "Live Panel"
    item "Play Following Pages"
    item "Karaoke"
}
'wmnu' 1004 lang us { letters "oKT_L_iPa" }
'MENU' 1005 lang us {
    id 1005
    title "Display"
    item "Fill with Rests"
    item "Measure Ruler"
    item "Chord Dictionary…"
}
'wmnu' 1005 lang us { letters "DFMC" }
'MENU' 1006 lang us {
    id 1006
    title "Windows"
    item "Button Bar"
    item "Modes"
    item "Transport"
    item "Durations"
    item "Accidentals"
    item "Rests"
    item "Staff Symbols"
    item "Object Tools"
    item "Mixer"
    item "All Palettes"
    item "-" disabled
}
'wmnu' 1006 lang us { letters "WBMTDARSOil_" }
'MENU' 1007 lang us {
    id 1007
    title "Instruments"
    item "Staves and Instruments…"
    item "Delete Unused Instruments"
    item "Outputs…"
    item "Embed Samples"
}
'wmnu' 1007 lang us { letters "ISDOE" }
'MENU' 1008 lang us {
    id 1008
    title "Tools"
    item "-" disabled
}
'wmnu' 1008 lang us { letters "T_" }
'MENU' 1009 lang us {
    id 1009
    title "Configuration"
    item "Sound Devices…"
    item "Digital Output…"
}
'wmnu' 1009 lang us { letters "CSD" }

# The About box: 1 OK, 2 the version text (set from 'vers' 1), 3 a hidden item whose clicks switch
# the debug status line, 4 the program's name.
'DLOG' 131 {
    rect 80 120 230 420
    procid 1
    visible 1
    goaway 0
    items 131
    title ""
}
'DITL' 131 lang fr {
    button 116 210 136 290 "OK"
    static 64 16 84 290 ""
    user 8 8 40 40
    static 20 56 40 290 "Brivane, éditeur et lecteur de partitions"
}
'DITL' 131 lang us {
    button 116 210 136 290 "OK"
    static 64 16 84 290 ""
    user 8 8 40 40
    static 20 56 40 290 "Brivane, score editor and player"
}
