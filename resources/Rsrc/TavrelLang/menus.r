# The menu bar and its ten menus; the code relies on the item numbers (the menu commands' table).
'MBAR' 129 { menus 1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 }

'MENU' 1000 lang fr {
    id 1000
    title "\x14"
    item "À propos de Brivane…"
    item "Aide"
}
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
'MENU' 1003 lang fr {
    id 1003
    title "Portée"
    item "Nouvelle portée…"
    item "Supprimer les portées vides"
    item "Portée de tempo"
}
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
'MENU' 1005 lang fr {
    id 1005
    title "Affichage"
    item "Remplir de silences"
    item "Règle des mesures"
    item "Dictionnaire d'accords…"
}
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
}
'MENU' 1007 lang fr {
    id 1007
    title "Instruments"
    item "Portées et instruments…"
    item "Supprimer les instruments inutilisés"
    item "Sorties…"
    item "Intégrer les échantillons"
}
'MENU' 1008 lang fr {
    id 1008
    title "Outils"
    item "-" disabled
}
'MENU' 1009 lang fr {
    id 1009
    title "Configuration"
    item "Périphériques audio…"
    item "Sortie numérique…"
}

'MENU' 1000 lang us {
    id 1000
    title "\x14"
    item "About Brivane…"
    item "Help"
}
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
'MENU' 1003 lang us {
    id 1003
    title "Staff"
    item "New Staff…"
    item "Delete Empty Staves"
    item "Tempo Staff"
}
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
'MENU' 1005 lang us {
    id 1005
    title "Display"
    item "Fill with Rests"
    item "Measure Ruler"
    item "Chord Dictionary…"
}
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
}
'MENU' 1007 lang us {
    id 1007
    title "Instruments"
    item "Staves and Instruments…"
    item "Delete Unused Instruments"
    item "Outputs…"
    item "Embed Samples"
}
'MENU' 1008 lang us {
    id 1008
    title "Tools"
    item "-" disabled
}
'MENU' 1009 lang us {
    id 1009
    title "Configuration"
    item "Sound Devices…"
    item "Digital Output…"
}
